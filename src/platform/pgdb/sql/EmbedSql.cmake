# The SQL texts of the server schema become one source file of platform_pgdb,
# written again whenever one of them changes.
set(erpdb_sql_dir ${CMAKE_CURRENT_SOURCE_DIR}/sql)
set(erpdb_sql_source ${CMAKE_CURRENT_BINARY_DIR}/PgSchemaSql.cpp)
add_custom_command(
  OUTPUT ${erpdb_sql_source}
  COMMAND ${CMAKE_COMMAND} -DSQL_DIR=${erpdb_sql_dir} -DOUTPUT=${erpdb_sql_source}
          -P ${erpdb_sql_dir}/WriteSql.cmake
  DEPENDS ${erpdb_sql_dir}/schema.sql ${erpdb_sql_dir}/stored_code.sql
          ${erpdb_sql_dir}/history.sql
          ${erpdb_sql_dir}/demo_data.sql ${erpdb_sql_dir}/WriteSql.cmake
  COMMENT "Embedding the PostgreSQL schema")
target_sources(platform_pgdb PRIVATE ${erpdb_sql_source})
