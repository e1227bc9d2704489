# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BlowfishCipher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlowfishTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CDoubleBuffering.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CSHA.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FileCrypt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordCipher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordKeySetting.cpp
)
