vrx_add_fuzzer(fuzz_record SOURCES ${CMAKE_CURRENT_LIST_DIR}/RecordFuzzer.cpp LIBS vrx_core)
