# Files of this subsystem; see src/CMakeLists.txt for the meaning of each list.
# Import from and export to the files of other password managers.
list(APPEND VRX_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CsvEntrySource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvRecordReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportNames.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Importer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeePassXcCsvWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeePassXmlSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeePassXmlWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransferFormat.cpp
)
