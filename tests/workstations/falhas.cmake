erp_add_test(NAME tst_balanca_falhas SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_balanca_falhas.cpp
             LIBS workstations erp_test_support SQLite::SQLite3 ON_SERVER)
