# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccountForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Login.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginBook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserRecord.cpp
)

# The log-in and account dialogs (Qt).
list(APPEND VRX_GUI_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AccountDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginDialog.cpp
)
