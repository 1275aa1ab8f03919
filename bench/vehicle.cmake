# Vehicle benchmark: complete cars on the test track, and headless 60 s drives.
add_executable(bench_vehicle ${CMAKE_CURRENT_LIST_DIR}/vehicle_bench.cpp ${CMAKE_SOURCE_DIR}/app/DriveScript.cpp)
rw_link_whole(bench_vehicle roadwend_game roadwend_ai roadwend_control roadwend_vehicle rw_nav rw_physics rw_core rw_render rw_audio rw_input rw_ui)
target_link_libraries(bench_vehicle PRIVATE benchmark::benchmark)
target_compile_definitions(bench_vehicle PRIVATE ROADWEND_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
add_test(NAME bench_vehicle_smoke COMMAND bench_vehicle --benchmark_min_time=0.01)
