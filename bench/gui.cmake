# Search as you type in the main tree: one keystroke of filtering at 10,000 items in one group
# against a full fill of the tree from the same Workspace (goal: keystroke <= 0.25 x fill).
if(TARGET vrx_gui)
    vrx_add_bench(bench_filter SOURCES ${CMAKE_CURRENT_LIST_DIR}/FilterBench.cpp LIBS vrx_gui)
endif()
