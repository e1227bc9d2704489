# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/RecordingPlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemSleeper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UsKeyboardLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XdgAutostart.cpp
)

# The X11 backend of the platform interfaces.
list(APPEND VRX_X11_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11Display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11Clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11GlobalHotKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11Keyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11Platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11VirtualKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/x11/X11WindowList.cpp
)
