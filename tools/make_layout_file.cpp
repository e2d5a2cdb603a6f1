// Writes the layout file that "Original Size" restores: the four windows at their
// design places, the side windows' design column widths, and default options.
#include <cstdio>

#include "settings/settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_layout_file OUTPUT\n");
        return 2;
    }
    vorbex::SettingsFileData layout;
    layout.mainWindow = vorbex::kMainWindowDesign;
    layout.variables = vorbex::kVariablesDesign;
    layout.systemVariables = vorbex::kSystemVariablesDesign;
    layout.functions = vorbex::kFunctionsDesign;
    if (vorbex::SaveSettingsFile(argv[1], layout)) {
        std::fprintf(stderr, "make_layout_file: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
