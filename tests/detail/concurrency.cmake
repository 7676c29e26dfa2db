# Several processes saving through the windows at once, on the embedded
# database and on the server of ERPDB_TEST_PG_URL (made and dropped by the run).
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
erp_add_test(NAME tst_detalhe_concorrencia SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_concorrencia.cpp
             LIBS detail_test_support module_errors platform_pgdb PkgConfig::LIBPQ)
set_tests_properties(tst_detalhe_concorrencia PROPERTIES TIMEOUT 300)
