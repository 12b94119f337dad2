# The desktop program: the skinned controls, the panel widget, the main window and the shell.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network)

# orc_ui: everything of the program but main(), for the program and its tests.
add_library(orc_ui STATIC
    CommandMenus.cpp
    MainFrame.cpp
    MainPanelWidget.cpp
    MessageBoxes.cpp
    QuitOnSignals.cpp
    SingleInstance.cpp
    SkinButton.cpp
    SkinControl.cpp
    TextWindow.cpp
)
set_target_properties(orc_ui PROPERTIES AUTOMOC ON)
target_include_directories(orc_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(orc_ui PUBLIC orc_panel orc_ui_pictures Qt6::Widgets Qt6::Network
    orc_messages)

add_executable(orcantalo main.cpp)
target_link_libraries(orcantalo PRIVATE orc_ui)
