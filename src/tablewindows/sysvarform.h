// The System Variables window: the records of kind "1", shown only.
#pragma once

#include "tablewindows/sidewindow.h"

namespace vorbex {

class SysVarForm : public SideWindow {
    Q_OBJECT

public:
    explicit SysVarForm(const Settings& settings, QWidget* parent = nullptr);

    // Lists every record of the variable table whose kind is "1".
    void RefreshGrid() override;
};

}  // namespace vorbex
