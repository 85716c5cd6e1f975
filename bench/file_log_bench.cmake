# The file log against spdlog's asynchronous logger (Debian's libspdlog-dev, for this benchmark
# only): a plain program that prints a table.
find_package(spdlog QUIET)
if(spdlog_FOUND)
    add_executable(file_log_bench file_log_bench.cpp)
    target_link_libraries(file_log_bench PRIVATE motoflip_diagnostics motoflip_game spdlog::spdlog)
else()
    message(STATUS "file_log_bench is not built: install libspdlog-dev")
endif()
