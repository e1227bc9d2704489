vrx_add_fuzzer(fuzz_sealed SOURCES ${CMAKE_CURRENT_LIST_DIR}/SealedFuzzer.cpp LIBS vrx_core)
