# The panel's pictures as the controls load them: sizes, frames, and the places where the skins
# and the pictures drawn over them must agree.
add_executable(ui_pictures_tests ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp)
target_link_libraries(ui_pictures_tests PRIVATE orc_ui_pictures GTest::gtest)
gtest_discover_tests(ui_pictures_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
