# Blowfish throughput against OpenSSL's legacy Blowfish (deprecated in OpenSSL 3, hence the flag).
find_package(OpenSSL REQUIRED)
vrx_add_bench(bench_blowfish SOURCES ${CMAKE_CURRENT_LIST_DIR}/BlowfishBench.cpp
              LIBS vrx_core OpenSSL::Crypto)
target_compile_options(bench_blowfish PRIVATE -Wno-deprecated-declarations)
