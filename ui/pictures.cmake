# The panel's pictures: the table of resource numbers and the PNG files compiled in from
# resources/pictures.qrc (both written by devtools/skin-generator).
find_package(Qt6 REQUIRED COMPONENTS Core Gui)

# orc_ui_picture_table: sizes and frame layouts only, for the generator that draws the files.
add_library(orc_ui_picture_table STATIC
    ${CMAKE_CURRENT_LIST_DIR}/PictureLayout.cpp
)
target_include_directories(orc_ui_picture_table PUBLIC ${PROJECT_SOURCE_DIR})
# The panel's table of rectangles (ui/PanelLayout.h) sizes the pictures from QRect.
target_link_libraries(orc_ui_picture_table PUBLIC Qt6::Core)

# orc_ui_pictures: the pictures themselves; Picture() registers the resources on first use.
add_library(orc_ui_pictures STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Pictures.cpp
    ${PROJECT_SOURCE_DIR}/resources/pictures.qrc
)
set_target_properties(orc_ui_pictures PROPERTIES AUTORCC ON)
target_link_libraries(orc_ui_pictures PUBLIC orc_ui_picture_table Qt6::Gui)
