# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/AppPaths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnglishTime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileLock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileUtil.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IniFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IniText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp
)
