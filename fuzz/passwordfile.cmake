vrx_add_fuzzer(fuzz_passwordfile SOURCES ${CMAKE_CURRENT_LIST_DIR}/PasswordFileFuzzer.cpp
               LIBS vrx_core)
