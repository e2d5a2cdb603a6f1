/*
 * Lists the variable table's records of kind '1' in a grid whose values can be copied but not
 * edited; each refresh builds the whole list anew from the table.
 */
#include "tablewindows/sysvarform.h"

#include "platform/helptopics.h"
#include "tables/tables.h"

namespace vorbex {

SysVarForm::SysVarForm(const Settings& settings, QWidget* parent)
    : SideWindow(settings, QStringLiteral("System Variables"),
                 {QStringLiteral("Names:"), QStringLiteral("Values:"), QStringLiteral("Comments:")},
                 kSystemVariablesDesign, platform::kSystemVariablesTopic, parent) {
    AddCopyValueItem();
    // The base constructor cannot make this call for its windows, since RefreshGrid is pure
    // virtual there.
    RefreshGrid();
}

void SysVarForm::RefreshGrid() {
    std::vector<std::array<QString, 3>> rows;
    for (std::int32_t i = 0; i < VariableCount(); ++i) {
        if (VariableKind(i) != '1') continue;
        rows.push_back(
            {QString::fromUtf8(VariableName(i)), ValueText(VariableValue(i)), QString::fromUtf8(VariableComment(i))});
    }
    FillRows(rows);
}

}  // namespace vorbex
