erp_add_test(NAME tst_detalhe_permissions SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tst_permissions.cpp
             LIBS detail_test_support ON_SERVER)
