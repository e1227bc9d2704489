# Opening and saving password files of 1,000 and 10,000 items against unzip and zip; opening
# them sealed against opening them in the legacy form, and the sealed key's derivation.
vrx_add_bench(bench_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreBench.cpp LIBS vrx_core)
