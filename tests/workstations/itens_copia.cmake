erp_add_test(NAME tst_balanca_itens SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_balanca_itens.cpp
             LIBS workstations erp_test_support ON_SERVER)
erp_add_test(NAME tst_balanca_antenas SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_balanca_antenas.cpp
             LIBS workstations erp_test_support ON_SERVER)
erp_add_test(NAME tst_balanca_copia SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_balanca_copia.cpp
             LIBS workstations erp_test_support SQLite::SQLite3)
