# AI benchmark: computer-driven cars racing a closed circuit, and traffic with the time split.
add_executable(bench_ai ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp)
rw_link_whole(bench_ai roadwend_ai roadwend_control roadwend_vehicle rw_nav rw_render rw_audio rw_input rw_physics rw_core)
target_link_libraries(bench_ai PRIVATE benchmark::benchmark)
target_compile_definitions(bench_ai PRIVATE ROADWEND_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
add_test(NAME bench_ai_smoke COMMAND bench_ai --benchmark_min_time=0.01)
