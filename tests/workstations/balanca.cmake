erp_add_test(NAME tst_balanca SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_balanca.cpp
             LIBS workstations erp_test_support ON_SERVER)
