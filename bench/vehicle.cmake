# Vehicle benchmark: complete cars on the test track, and a headless 60 s drive.
add_executable(bench_vehicle ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp)
rw_link_whole(bench_vehicle roadwend_vehicle rw_render rw_audio rw_input rw_physics rw_core)
target_link_libraries(bench_vehicle PRIVATE benchmark::benchmark)
target_compile_definitions(bench_vehicle PRIVATE ROADWEND_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
add_test(NAME bench_vehicle_smoke COMMAND bench_vehicle --benchmark_min_time=0.01)
