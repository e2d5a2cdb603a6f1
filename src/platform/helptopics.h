// The topics of the program's help file, by the number its anchors carry
// ("#context-10"); F1 opens the topic of the widget it was pressed in.
#pragma once

namespace vorbex::platform {

enum HelpTopic : int {
    kMainWindowTopic = 10,       // the main window, its menus and the side windows
    kFilesTopic = 30,            // the data and history files
    kVariableDialogTopic = 50,   // adding and editing a variable
    kFunctionDialogTopic = 60,   // adding and editing a function
    kSystemVariablesTopic = 80,  // the System Variables window
    kPlotTopic = 90,             // the Plot window
};

}  // namespace vorbex::platform
