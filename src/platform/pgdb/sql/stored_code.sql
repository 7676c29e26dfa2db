-- The ERP's stored packages, procedures and functions in PL/pgSQL.
--
-- A routine "SCHEMA.PACKAGE.NAME" is the function SCHEMA.PACKAGE__NAME, a
-- routine "SCHEMA.NAME" the function SCHEMA.NAME; procedures return void.
-- Errors are raised as "ORA-nnnnn: text" (SQLSTATE P0001) with the codes and
-- texts of the Oracle packages. Package state lives in the session's settings
-- erpdb.NAME (set_config), which, like a package's variables, every
-- connection has for itself.

-- --- session state -----------------------------------------------------------

CREATE FUNCTION public.erpdb_session(p_name text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('erpdb.' || lower(p_name), true), '')
$$;

CREATE FUNCTION public.erpdb_session_set(p_name text, p_value text) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('erpdb.' || lower(p_name), coalesce(p_value, ''), false)
$$;

-- "ORA-nnnnn: text" as the error of the statement that called the routine.
CREATE FUNCTION public.erpdb_raise(p_code integer, p_text text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING MESSAGE = 'ORA-' || lpad(p_code::text, 5, '0') || ': ' || p_text;
END;
$$;

-- Oracle's implicit conversion of a text to NUMBER: blanks around it allowed,
-- a decimal point or comma; anything else ORA-01722.
CREATE FUNCTION public.erpdb_to_number(p_text text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text := replace(btrim(p_text), ',', '.');
BEGIN
    IF p_text IS NULL THEN
        RETURN NULL;
    END IF;
    IF v !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        PERFORM public.erpdb_raise(1722, 'invalid number');
    END IF;
    RETURN v::numeric;
END;
$$;

-- The server's clock: the local time moved by CLOCK_OFFSET_DAYS (tests and
-- trials put the database on another day with `erpdb clock`).
CREATE FUNCTION public.erp_sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT (localtimestamp + coalesce((SELECT VALUE::numeric FROM public.ERPDB_SETTING
                                        WHERE NAME = 'CLOCK_OFFSET_DAYS'), 0)
                             * interval '1 day')::timestamp(0)
$$;

-- What the dialect makes of ALTER SESSION SET name = value.
CREATE FUNCTION public.erp_alter_session(p_name text, p_value text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_name text := upper(btrim(p_name));
BEGIN
    IF v_name IS NULL OR v_name !~ '^[A-Z_][A-Z0-9_$#]*$' THEN
        PERFORM public.erpdb_raise(922, 'missing or invalid option');
    END IF;
    PERFORM public.erpdb_session_set(v_name, p_value);
END;
$$;

-- --- KAVRO -----------------------------------------------------------------

CREATE FUNCTION KAVRO.SET_NLS_PARAMETERS() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM public.erpdb_session_set('NLS_LANGUAGE', 'BRAZILIAN PORTUGUESE');
    PERFORM public.erpdb_session_set('NLS_DATE_FORMAT', 'DD/MM/YYYY HH24:MI:SS');
    PERFORM public.erpdb_session_set('NLS_NUMERIC_CHARACTERS', ',.');
END;
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__SET_EMPRESA(p_empresa numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT public.erpdb_session_set('EMPRESA', trim_scale(p_empresa)::text)
$$;

-- A company given as text is read as Oracle reads a number.
CREATE FUNCTION KAVRO.PKG_KAVRO__SET_EMPRESA(p_empresa text) RETURNS void
LANGUAGE sql AS $$
    SELECT KAVRO.PKG_KAVRO__SET_EMPRESA(public.erpdb_to_number(p_empresa))
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__GET_EMPRESA() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT public.erpdb_session('EMPRESA')::numeric
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__GET_USUARIO() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT public.erpdb_session('USUARIO')
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__GET_NO_INSERT() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT public.erpdb_session('NO_INSERT')::numeric
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__GET_NO_UPDATE() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT public.erpdb_session('NO_UPDATE')::numeric
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__GET_NO_DELETE() RETURNS numeric
LANGUAGE sql STABLE AS $$
    SELECT public.erpdb_session('NO_DELETE')::numeric
$$;

CREATE FUNCTION KAVRO.PKG_KAVRO__SET_PERMISSOES(p_no_insert numeric, p_no_update numeric,
                                                p_no_delete numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM public.erpdb_session_set('NO_INSERT', trim_scale(p_no_insert)::text);
    PERFORM public.erpdb_session_set('NO_UPDATE', trim_scale(p_no_update)::text);
    PERFORM public.erpdb_session_set('NO_DELETE', trim_scale(p_no_delete)::text);
END;
$$;

-- Loads the login's permission flags; an unknown login leaves the session as it was.
CREATE FUNCTION KAVRO.PKG_KAVRO__SET_USUARIO(p_login text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_login text := upper(btrim(p_login));
    v_row KAVRO.USUARIO_PERMISSAO%ROWTYPE;
BEGIN
    SELECT * INTO v_row FROM KAVRO.USUARIO_PERMISSAO WHERE USERNAME = v_login;
    IF coalesce(v_login, '') = '' OR NOT FOUND THEN
        PERFORM public.erpdb_raise(20010, format(
            'Usuário %s não cadastrado nas permissões do sistema!', coalesce(v_login, '')));
    END IF;
    PERFORM public.erpdb_session_set('USUARIO', v_login);
    PERFORM KAVRO.PKG_KAVRO__SET_PERMISSOES(v_row.NO_INSERT, v_row.NO_UPDATE, v_row.NO_DELETE);
END;
$$;

-- A fraction of a day as HH:MM:SS, rounded to the second (1.5 is 36:00:00).
CREATE FUNCTION KAVRO.CONVERTE_NUMERO_EM_HORAS(p_numero numeric) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v_total numeric := round(p_numero * 86400);
    v_seconds numeric := abs(v_total);
BEGIN
    IF p_numero IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN CASE WHEN v_total < 0 THEN '-' ELSE '' END
        || lpad(trunc(v_seconds / 3600)::text, 2, '0') || ':'
        || lpad(mod(trunc(v_seconds / 60), 60)::text, 2, '0') || ':'
        || lpad(mod(v_seconds, 60)::text, 2, '0');
END;
$$;

-- --- the error message of the planner ---------------------------------------

CREATE FUNCTION KAVRO.ERPDB_TEXTO(p_idioma text, p_portugues text, p_espanhol text,
                                  p_ingles text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE p_idioma WHEN 'ES' THEN p_espanhol WHEN 'EN' THEN p_ingles ELSE p_portugues END
$$;

-- The raw database text in, the planner's message in the session's language out.
CREATE FUNCTION KAVRO.PKG_ERRO__MENSAGEM_ERRO(p_texto text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_language text := upper(coalesce(public.erpdb_session('NLS_LANGUAGE'), ''));
    v_idioma text;
    v_match text[];
    v_code integer;
    v_detail text;
    v_column text;
    v_name text;
    v_type text[];
    v_largest text;
    v_text text;
BEGIN
    IF p_texto IS NULL THEN
        RETURN NULL;
    END IF;
    -- Before AMERICAN: "LATIN AMERICAN SPANISH" is Spanish.
    v_idioma := CASE WHEN v_language LIKE '%SPANISH%' OR v_language LIKE '%ESPA%' THEN 'ES'
                     WHEN v_language LIKE '%AMERICAN%' OR v_language LIKE '%ENGLISH%' THEN 'EN'
                     ELSE 'PT' END;

    -- The data layer's refusal of a row that changed under it: no Oracle code.
    IF p_texto ~ '^The (insert|modify|delete) statement wrote no row' THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'O registro foi alterado ou excluído por outro usuário depois de ser lido.' || chr(13)
                || 'Feche o registro e abra-o novamente para ver os dados atuais.',
            'El registro fue modificado o eliminado por otro usuario después de ser leído.'
                || chr(13) || 'Cierre el registro y ábralo nuevamente para ver los datos actuales.',
            'The record was changed or deleted by another user after it was read.' || chr(13)
                || 'Close the record and open it again to see the current data.');
    END IF;

    v_match := regexp_match(p_texto, 'ORA-([0-9]{5}):\s*(.*)$', 's');
    IF v_match IS NULL THEN
        RETURN p_texto;
    END IF;
    v_code := v_match[1]::integer;
    v_detail := v_match[2];
    IF strpos(v_detail, 'ORA-') > 1 THEN
        v_detail := left(v_detail, strpos(v_detail, 'ORA-') - 1);
    END IF;
    v_detail := btrim(v_detail, E' \t\r\n');
    -- The last quoted name: ("KAVRO"."T"."COL") gives COL.
    SELECT t.m[1] INTO v_column
      FROM regexp_matches(v_detail, '"([^"]+)"', 'g') WITH ORDINALITY AS t (m, n)
     ORDER BY t.n DESC LIMIT 1;
    SELECT (regexp_match(v_detail, '\(([^()]+)\)'))[1] INTO v_name;

    IF v_code BETWEEN 20000 AND 20999 THEN
        RETURN v_detail;
    END IF;
    CASE v_code
    WHEN 1 THEN
        v_text := KAVRO.ERPDB_TEXTO(v_idioma,
            'Registro já cadastrado! Não é permitido duplicar este registro.',
            '¡Registro ya existente! No se permite duplicar este registro.',
            'Record already exists! Duplicating this record is not allowed.');
        IF v_name IS NULL THEN
            RETURN v_text;
        END IF;
        RETURN v_text || chr(13) || format(KAVRO.ERPDB_TEXTO(v_idioma, '(restrição %s)',
            '(restricción %s)', '(constraint %s)'), v_name);
    WHEN 54 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'Outro usuário está gravando estes dados neste momento.' || chr(13)
                || 'Aguarde alguns instantes e tente novamente.',
            'Otro usuario está grabando estos datos en este momento.' || chr(13)
                || 'Espere unos instantes e intente nuevamente.',
            'Another user is saving these data right now.' || chr(13)
                || 'Wait a moment and try again.');
    WHEN 1400 THEN
        IF v_column IS NULL THEN
            RETURN KAVRO.ERPDB_TEXTO(v_idioma, 'Campo obrigatório não informado!',
                '¡Campo obligatorio no informado!', 'A required field is empty!');
        END IF;
        RETURN format(KAVRO.ERPDB_TEXTO(v_idioma,
            'O campo %s é obrigatório e não foi informado!',
            '¡El campo %s es obligatorio y no fue informado!',
            'The field %s is required and was left empty!'), v_column);
    WHEN 1438 THEN
        v_type := regexp_match(v_detail, 'NUMBER\(([0-9]+)(?:,([0-9]+))?\)');
        IF v_column IS NULL OR v_type IS NULL THEN
            RETURN KAVRO.ERPDB_TEXTO(v_idioma,
                'Valor numérico maior que o permitido para o campo! Verifique os dados informados.',
                '¡Valor numérico mayor que el permitido para el campo! Verifique los datos informados.',
                'Numeric value larger than the field allows! Check the data entered.');
        END IF;
        -- The largest value of NUMBER(p,s) in the language's writing: 9999, 99999,99.
        v_largest := repeat('9', v_type[1]::integer - coalesce(v_type[2]::integer, 0));
        IF v_largest = '' THEN
            v_largest := '0';
        END IF;
        IF coalesce(v_type[2]::integer, 0) > 0 THEN
            v_largest := v_largest || CASE v_idioma WHEN 'EN' THEN '.' ELSE ',' END
                || repeat('9', v_type[2]::integer);
        END IF;
        RETURN format(KAVRO.ERPDB_TEXTO(v_idioma,
            'Valor numérico maior que o permitido para o campo %s!' || chr(13)
                || 'Maior valor permitido: %s.',
            '¡Valor numérico mayor que el permitido para el campo %s!' || chr(13)
                || 'Mayor valor permitido: %s.',
            'Numeric value larger than the field %s allows!' || chr(13)
                || 'Largest value allowed: %s.'), v_column, v_largest);
    WHEN 2290 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'Valor não permitido para o campo! Verifique os dados informados.',
            '¡Valor no permitido para el campo! Verifique los datos informados.',
            'Value not allowed for the field! Check the data entered.');
    WHEN 2291 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'O código informado não está cadastrado na tabela relacionada!',
            '¡El código informado no está registrado en la tabla relacionada!',
            'The code entered is not registered in the related table!');
    WHEN 2292 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'Não é possível excluir o registro: existem outros registros vinculados a ele!',
            'No es posible eliminar el registro: ¡existen otros registros vinculados a él!',
            'The record cannot be deleted: other records are linked to it!');
    WHEN 12899 THEN
        v_text := format(KAVRO.ERPDB_TEXTO(v_idioma, 'Valor muito grande para o campo %s!',
            '¡Valor demasiado grande para el campo %s!', 'Value too large for the field %s!'),
            coalesce(v_column, ''));
        v_type := regexp_match(v_detail, 'maximum:\s*([0-9]+)');
        IF v_type IS NOT NULL THEN
            v_text := v_text || chr(13) || format(KAVRO.ERPDB_TEXTO(v_idioma,
                'Tamanho máximo permitido: %s.', 'Tamaño máximo permitido: %s.',
                'Maximum length allowed: %s.'), v_type[1]);
        END IF;
        RETURN v_text;
    WHEN 942 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma, 'Tabela ou visão inexistente no banco de dados!',
            '¡Tabla o vista inexistente en la base de datos!',
            'Table or view does not exist in the database!');
    WHEN 904 THEN
        RETURN format(KAVRO.ERPDB_TEXTO(v_idioma, 'Coluna ou identificador inválido: %s',
            'Columna o identificador inválido: %s', 'Invalid column or identifier: %s'),
            coalesce(v_column, ''));
    WHEN 16000 THEN
        RETURN KAVRO.ERPDB_TEXTO(v_idioma,
            'O banco de dados está aberto somente para leitura: as alterações não podem ser '
                || 'gravadas.' || chr(13) || 'Procure o administrador do sistema.',
            'La base de datos está abierta solo para lectura: los cambios no pueden ser '
                || 'grabados.' || chr(13) || 'Consulte al administrador del sistema.',
            'The database is open for reading only: changes cannot be saved.' || chr(13)
                || 'Contact the system administrator.');
    ELSE
        RETURN p_texto;
    END CASE;
END;
$$;

-- --- KAVRO_FIS: accounting inconsistencies ----------------------------------
--
-- The accounting triggers leave their findings in package state, which
-- survives the rollback of the failed statement. Session settings and tables
-- are rolled back with it, so the findings wait in a pipe of this session
-- (orafce's DBMS_PIPE, which no transaction undoes), one JSON message each.

-- As the schema's owner: a session that took the role KAVRO_USER cannot read
-- the start of its own process, which belongs to its login.
CREATE FUNCTION KAVRO_FIS.ERPDB_PIPE() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT 'erpdb_inconsistencia_' || pg_backend_pid() || '_'
        || (SELECT floor(extract(epoch FROM backend_start) * 1000)::bigint
              FROM pg_stat_activity WHERE pid = pg_backend_pid())
$$;

-- The server holds a few dozen pipes at most, and the pipe of a session that
-- ended with findings pending stays: those of sessions gone are removed when
-- a new finding finds no room.
CREATE FUNCTION KAVRO_FIS.ERPDB_REMOVE_DEAD_PIPES() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public AS $$
DECLARE
    v_pipe record;
BEGIN
    FOR v_pipe IN
        SELECT name FROM dbms_pipe.db_pipes
         WHERE name LIKE 'erpdb\_inconsistencia\_%'
           AND name NOT IN (SELECT 'erpdb_inconsistencia_' || pid || '_'
                                   || floor(extract(epoch FROM backend_start) * 1000)::bigint
                              FROM pg_stat_activity WHERE backend_start IS NOT NULL)
    LOOP
        PERFORM dbms_pipe.purge(v_pipe.name);
        PERFORM dbms_pipe.remove_pipe(v_pipe.name);
    END LOOP;
END;
$$;

CREATE FUNCTION KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__REGISTRA_INCONSISTENCIA(
    p_empresa numeric, p_data timestamp, p_chave text, p_especie text, p_documento text,
    p_descricao text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbms_pipe.pack_message(json_build_array(p_empresa, p_data, p_chave, p_especie,
                                                    p_documento, p_descricao)::text);
    IF dbms_pipe.send_message(KAVRO_FIS.ERPDB_PIPE(), 0) <> 0 THEN
        PERFORM KAVRO_FIS.ERPDB_REMOVE_DEAD_PIPES();
        PERFORM dbms_pipe.pack_message(json_build_array(p_empresa, p_data, p_chave, p_especie,
                                                        p_documento, p_descricao)::text);
        IF dbms_pipe.send_message(KAVRO_FIS.ERPDB_PIPE(), 0) <> 0 THEN
            PERFORM public.erpdb_raise(20050,
                                       'Não foi possível registrar a inconsistência contábil.');
        END IF;
    END IF;
END;
$$;

-- Writes the pending inconsistencies (a null date takes the server clock) and forgets them.
CREATE FUNCTION KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__GRAVA_INCONSISTENCIA() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_pipe text := KAVRO_FIS.ERPDB_PIPE();
    v_items json[] := '{}';
    v_item json;
BEGIN
    WHILE dbms_pipe.receive_message(v_pipe, 0) = 0 LOOP
        v_items := v_items || dbms_pipe.unpack_message_text()::json;
    END LOOP;
    BEGIN
        FOREACH v_item IN ARRAY v_items LOOP
            INSERT INTO KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO
                (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO)
            VALUES ((v_item->>0)::numeric,
                    coalesce((v_item->>1)::timestamp, public.erp_sysdate()),
                    v_item->>2, v_item->>3, v_item->>4, v_item->>5);
        END LOOP;
    EXCEPTION WHEN OTHERS THEN
        -- Nothing written: the findings wait for the next try.
        FOREACH v_item IN ARRAY v_items LOOP
            PERFORM dbms_pipe.pack_message(v_item::text);
            PERFORM dbms_pipe.send_message(v_pipe, 0);
        END LOOP;
        RAISE;
    END;
END;
$$;

CREATE FUNCTION KAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbms_pipe.purge(KAVRO_FIS.ERPDB_PIPE());
END;
$$;

-- --- KAVRO: the job queue ------------------------------------------------------

CREATE FUNCTION KAVRO.PKG_NOTIFICACAO__CRIAR_JOB_NOTIFICACAO(p_job numeric,
    p_next_date timestamp, p_interval text, p_what text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_login text := coalesce(public.erpdb_session('USUARIO'), 'KAVRO');
BEGIN
    IF p_job IS NULL OR p_next_date IS NULL THEN
        PERFORM public.erpdb_raise(20030,
            'Número do job e data da próxima execução são obrigatórios!');
    END IF;
    -- Two saves that pick the same number at once: the second waits for
    -- the first and then finds its job.
    PERFORM pg_advisory_xact_lock(hashtext('public.dba_jobs'), round(p_job)::integer);
    IF EXISTS (SELECT 1 FROM public.DBA_JOBS WHERE JOB = round(p_job)) THEN
        PERFORM public.erpdb_raise(1, 'unique constraint (SYS.I_JOB_JOB) violated');
    END IF;
    INSERT INTO public.DBA_JOBS (JOB, LOG_USER, PRIV_USER, SCHEMA_USER, NEXT_DATE, TOTAL_TIME,
                                 BROKEN, INTERVAL, FAILURES, WHAT)
    VALUES (round(p_job), v_login, v_login, 'KAVRO', p_next_date, 0, 'N',
            coalesce(p_interval, 'null'), 0, p_what);
END;
$$;

-- A dropped job is gone: dropping one that is no longer there succeeds, so
-- two companies sharing a job can each turn their blocking off.
CREATE FUNCTION KAVRO.PKG_NOTIFICACAO__DROP_JOB_NOTIFICACAO(p_job numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_job IS NULL THEN
        PERFORM public.erpdb_raise(23421, 'job number  is not a job in the job queue');
    END IF;
    DELETE FROM public.DBA_JOBS WHERE JOB = p_job;
END;
$$;

-- --- KAVRO_VEN: inactive-product blocking -----------------------------------

-- For every company with blocking on, blocks each product that moved in that
-- company at some time but not since the company's number of months before
-- today; products already blocked there stay as they are. A count it cannot
-- use is refused, never wrapped or rounded.
CREATE FUNCTION KAVRO_VEN.PKG_PRODUTO__BLOQUEIO_PRODUTOS_INATIVOS() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_today timestamp(0) := public.erp_sysdate();
    v_row record;
BEGIN
    FOR v_row IN SELECT CODIGO_EMPRESA, QTDE_MESES_BLOQUEIO_PRODUTO, ID_MOTIVO_BLOQUEIO_PRODUTO
                   FROM KAVRO_PCP.PARAMETROS
                  WHERE BLOQUEIO_PRODUTOS_INATIVOS = 1
                    AND QTDE_MESES_BLOQUEIO_PRODUTO IS NOT NULL
                  ORDER BY CODIGO_EMPRESA LOOP
        IF v_row.QTDE_MESES_BLOQUEIO_PRODUTO < 0 OR v_row.QTDE_MESES_BLOQUEIO_PRODUTO > 999
           OR v_row.QTDE_MESES_BLOQUEIO_PRODUTO <> trunc(v_row.QTDE_MESES_BLOQUEIO_PRODUTO) THEN
            PERFORM public.erpdb_raise(20041, format(
                'Quantidade de meses sem movimentação inválida na empresa %s: %s. '
                    || 'Informe um número inteiro de 0 a 999.',
                v_row.CODIGO_EMPRESA, v_row.QTDE_MESES_BLOQUEIO_PRODUTO));
        END IF;
        INSERT INTO KAVRO_MAT.BLOQUEIO_PRODUTO (CODIGO_EMPRESA, SEQUENCIAL_PRODUTO,
                                                ID_MOTIVO_BLOQUEIO_MATERIAL, DATA_BLOQUEIO)
        SELECT M.CODIGO_EMPRESA, M.SEQUENCIAL_PRODUTO, v_row.ID_MOTIVO_BLOQUEIO_PRODUTO, v_today
          FROM KAVRO_MAT.MOVIMENTO_ESTOQUE M
         WHERE M.CODIGO_EMPRESA = v_row.CODIGO_EMPRESA
           AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.BLOQUEIO_PRODUTO B
                            WHERE B.CODIGO_EMPRESA = M.CODIGO_EMPRESA
                              AND B.SEQUENCIAL_PRODUTO = M.SEQUENCIAL_PRODUTO)
         GROUP BY M.CODIGO_EMPRESA, M.SEQUENCIAL_PRODUTO
        HAVING MAX(M.DATA_MOVIMENTO) < date_trunc('day', v_today)
                   - make_interval(months => v_row.QTDE_MESES_BLOQUEIO_PRODUTO::integer);
    END LOOP;
END;
$$;

-- --- KAVRO_PCP: workstation copy --------------------------------------------

-- Copies every setting of a workstation, its scales and its antennas onto
-- the workstation of the session's company (the origin's when the session has
-- none) whose computer name is the destination, creating it when there is
-- none yet. The destination keeps its key, company, computer name and
-- workstation name; its own scales and antennas are replaced.
CREATE FUNCTION KAVRO_PCP.PKG_PARAMETRO_BALANCA__COPIARPARAMETROBALANCA(p_origem numeric,
                                                                        p_estacao text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_origin_id numeric;
    v_company numeric;
    v_destination text := upper(btrim(p_estacao));
    v_target_id numeric;
    v_settings text;
    v_child record;
    v_columns text;
BEGIN
    IF p_origem IS NULL THEN
        PERFORM public.erpdb_raise(20101, 'Estação de origem não informada!');
    END IF;
    SELECT ID_PARAMETRO_BALANCA, CODIGO_EMPRESA INTO v_origin_id, v_company
      FROM KAVRO_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = p_origem;
    IF NOT FOUND THEN
        PERFORM public.erpdb_raise(20101, format('Estação de origem (código %s) não cadastrada!',
                                                 trim_scale(p_origem)));
    END IF;
    v_company := coalesce(KAVRO.PKG_KAVRO__GET_EMPRESA(), v_company);
    IF coalesce(v_destination, '') = '' THEN
        PERFORM public.erpdb_raise(20102, 'Estação de destino não informada!');
    END IF;
    SELECT ID_PARAMETRO_BALANCA INTO v_target_id
      FROM KAVRO_PCP.PARAMETRO_BALANCA
     WHERE CODIGO_EMPRESA = v_company AND upper(ESTACAO) = v_destination
     ORDER BY ID_PARAMETRO_BALANCA LIMIT 1;
    IF v_target_id = v_origin_id THEN
        PERFORM public.erpdb_raise(20104,
            'A estação de destino deve ser diferente da estação de origem!');
    END IF;
    IF v_target_id IS NULL THEN
        -- A new computer set up like an existing one.
        v_target_id := nextval('kavro_pcp.sq_parametro_balanca');
        INSERT INTO KAVRO_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO)
        VALUES (v_target_id, v_company, v_destination);
    END IF;

    SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position) INTO v_settings
      FROM information_schema.columns
     WHERE table_schema = 'kavro_pcp' AND table_name = 'parametro_balanca'
       AND column_name NOT IN ('id_parametro_balanca', 'codigo_empresa', 'estacao', 'nome_alias');
    EXECUTE format('UPDATE kavro_pcp.parametro_balanca SET (%1$s) = (SELECT %1$s '
                   'FROM kavro_pcp.parametro_balanca WHERE id_parametro_balanca = $1) '
                   'WHERE id_parametro_balanca = $2', v_settings)
        USING v_origin_id, v_target_id;

    FOR v_child IN SELECT * FROM (VALUES
            ('parametro_balanca_item', 'id_parametro_balanca_item', 'kavro_pcp.sq_parametro_balanca_item'),
            ('parametro_balanca_rfid', 'id_parametro_balanca_rfid', 'kavro_pcp.sq_parametro_balanca_rfid'))
            AS c (table_name, key_name, sequence_name) LOOP
        EXECUTE format('DELETE FROM kavro_pcp.%I WHERE id_parametro_balanca = $1',
                       v_child.table_name) USING v_target_id;
        SELECT string_agg(quote_ident(column_name), ', ' ORDER BY ordinal_position)
          INTO v_columns
          FROM information_schema.columns
         WHERE table_schema = 'kavro_pcp' AND table_name = v_child.table_name
           AND column_name NOT IN (v_child.key_name, 'id_parametro_balanca');
        -- New keys in the order of the origin's.
        EXECUTE format('INSERT INTO kavro_pcp.%1$I (%2$I, id_parametro_balanca, %3$s) '
                       'SELECT nextval(%4$L), $1, %3$s FROM (SELECT * FROM kavro_pcp.%1$I '
                       'WHERE id_parametro_balanca = $2 ORDER BY %2$I) AS origem',
                       v_child.table_name, v_child.key_name, v_columns, v_child.sequence_name)
            USING v_target_id, v_origin_id;
    END LOOP;
END;
$$;

-- --- roles -----------------------------------------------------------------

-- Whether `p_password` is the password of role `p_role`, as the server keeps
-- it (SCRAM-SHA-256, or MD5 on clusters that still use it). Runs as the owner
-- of the schema, who may read pg_authid; nobody else can read the hash.
CREATE FUNCTION public.erpdb_role_password_ok(p_role text, p_password text) RETURNS boolean
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
    v_stored text;
    v_parts text[];
    v_salt bytea;
    v_iterations integer;
    v_key bytea;
    v_ipad bytea;
    v_opad bytea;
    v_u bytea;
    v_acc bit(256);
    v_salted bytea;
    v_client bytea;
    i integer;
BEGIN
    IF p_password IS NULL OR p_password = '' THEN
        RETURN false;
    END IF;
    SELECT rolpassword INTO v_stored FROM pg_authid WHERE rolname = p_role;
    IF v_stored IS NULL THEN
        RETURN false;
    END IF;
    IF v_stored LIKE 'md5%' THEN
        RETURN v_stored = 'md5' || md5(p_password || p_role);
    END IF;
    -- SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>
    v_parts := regexp_match(v_stored, '^SCRAM-SHA-256\$([0-9]+):([^$]+)\$([^:]+):(.+)$');
    IF v_parts IS NULL THEN
        RETURN false;
    END IF;
    v_iterations := v_parts[1]::integer;
    v_salt := decode(v_parts[2], 'base64');
    -- HMAC-SHA-256 keyed with the password: its inner and outer pads.
    v_key := convert_to(p_password, 'UTF8');
    IF length(v_key) > 64 THEN
        v_key := sha256(v_key);
    END IF;
    v_key := v_key || decode(repeat('00', 64 - length(v_key)), 'hex');
    v_ipad := v_key;
    v_opad := v_key;
    FOR i IN 0..63 LOOP
        v_ipad := set_byte(v_ipad, i, get_byte(v_key, i) # 54);
        v_opad := set_byte(v_opad, i, get_byte(v_key, i) # 92);
    END LOOP;
    -- PBKDF2: U1 = HMAC(password, salt || 1), Ui = HMAC(password, Ui-1), XOR of all.
    v_u := sha256(v_opad || sha256(v_ipad || v_salt || '\x00000001'::bytea));
    v_acc := ('x' || encode(v_u, 'hex'))::bit(256);
    FOR i IN 2..v_iterations LOOP
        v_u := sha256(v_opad || sha256(v_ipad || v_u));
        v_acc := v_acc # ('x' || encode(v_u, 'hex'))::bit(256);
    END LOOP;
    v_salted := decode(lpad(to_hex(substring(v_acc from 1 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 33 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 65 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 97 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 129 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 161 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 193 for 32)::integer), 8, '0')
                       || lpad(to_hex(substring(v_acc from 225 for 32)::integer), 8, '0'), 'hex');
    -- ClientKey = HMAC(SaltedPassword, 'Client Key'); StoredKey = SHA-256(ClientKey).
    v_key := v_salted || decode(repeat('00', 32), 'hex');
    v_ipad := v_key;
    v_opad := v_key;
    FOR i IN 0..63 LOOP
        v_ipad := set_byte(v_ipad, i, get_byte(v_key, i) # 54);
        v_opad := set_byte(v_opad, i, get_byte(v_key, i) # 92);
    END LOOP;
    v_client := sha256(v_opad || sha256(v_ipad || convert_to('Client Key', 'UTF8')));
    RETURN encode(sha256(v_client), 'base64') = v_parts[3];
END;
$$;

-- What the dialect makes of SET ROLE role IDENTIFIED BY password: the
-- password is checked against the role's own, then the session takes the
-- role (its login must have been granted it).
CREATE FUNCTION public.erp_set_role(p_role text, p_password text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_role text := upper(btrim(coalesce(p_role, '')));
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = lower(v_role)) THEN
        PERFORM public.erpdb_raise(1919, format('role ''%s'' does not exist', v_role));
    END IF;
    IF NOT public.erpdb_role_password_ok(lower(v_role), p_password) THEN
        PERFORM public.erpdb_raise(1979,
                                   format('missing or invalid password for role ''%s''', v_role));
    END IF;
    PERFORM set_config('role', lower(v_role), false);
    PERFORM public.erpdb_session_set('ROLE', v_role);
END;
$$;

-- --- the job queue's runs ------------------------------------------------------
--
-- WHAT and INTERVAL hold Oracle text, as the job window writes them. A run
-- understands what the module writes there: a block or a bare list of
-- routine calls, DML, COMMIT and NULL; SYSDATE in the interval. Both find
-- Oracle's functions whatever the path of the session that runs the queue.

-- Runs a job's WHAT. Its COMMIT is the run's: the run commits when the job
-- succeeds (a procedure cannot commit inside the part it may undo).
CREATE FUNCTION public.erpdb_run_what(p_what text) RETURNS void
LANGUAGE plpgsql SET search_path = "$user", public, oracle, pg_catalog AS $$
DECLARE
    v_body text := btrim(p_what, E' \t\r\n');
    v_step text;
    v_call text[];
BEGIN
    v_body := coalesce((regexp_match(v_body, '^begin\s(.*)\send\s*;?$', 'is'))[1], v_body);
    FOREACH v_step IN ARRAY regexp_split_to_array(v_body, ';') LOOP
        v_step := btrim(v_step, E' \t\r\n');
        CONTINUE WHEN v_step = '' OR upper(v_step) IN ('COMMIT', 'NULL');
        v_call := regexp_match(v_step,
            '^([A-Za-z_][A-Za-z0-9_$#]*)\.([A-Za-z_][A-Za-z0-9_$#]*)(?:\.([A-Za-z_][A-Za-z0-9_$#]*))?\s*(\(.*\))?$',
            's');
        IF v_call IS NULL THEN
            EXECUTE v_step;
        ELSIF v_call[3] IS NULL THEN
            EXECUTE format('SELECT %s.%s%s', v_call[1], v_call[2], coalesce(v_call[4], '()'));
        ELSE
            EXECUTE format('SELECT %s.%s__%s%s', v_call[1], v_call[2], v_call[3],
                           coalesce(v_call[4], '()'));
        END IF;
    END LOOP;
END;
$$;

-- The job's INTERVAL at the time of the run; null: no next run.
CREATE FUNCTION public.erpdb_job_next_date(p_interval text) RETURNS timestamp(0)
LANGUAGE plpgsql SET search_path = "$user", public, oracle, pg_catalog AS $$
DECLARE
    v_next timestamp(0);
BEGIN
    EXECUTE 'SELECT (' || regexp_replace(p_interval, '\mSYSDATE\M', 'public.erp_sysdate()', 'gi')
        || ')::timestamp(0)' INTO v_next;
    RETURN v_next;
END;
$$;

-- Oracle's job queue: runs every job of DBA_JOBS whose NEXT_DATE has come by
-- the server clock and that is not broken, in the order of their next dates,
-- each in a transaction of its own. `p_report` gets one line per job, as
-- `erpdb jobs` prints them, and `p_failed` tells whether one failed. Started
-- with CALL, outside a transaction: by `erpdb jobs URL` or by pg_cron.
CREATE PROCEDURE public.erpdb_run_jobs(INOUT p_report text DEFAULT NULL,
                                       INOUT p_failed boolean DEFAULT NULL)
LANGUAGE plpgsql AS $$
DECLARE
    v_now timestamp(0) := public.erp_sysdate();
    v_jobs numeric[];
    v_number numeric;
    v_job public.DBA_JOBS%ROWTYPE;
    v_start timestamp(0);
    v_clock timestamptz;
    v_next timestamp(0);
    v_failures integer;
    v_line text;
BEGIN
    p_report := '';
    p_failed := false;
    SELECT coalesce(array_agg(JOB ORDER BY NEXT_DATE, JOB), '{}') INTO v_jobs
      FROM public.DBA_JOBS WHERE coalesce(BROKEN, 'N') <> 'Y' AND NEXT_DATE <= v_now;
    FOREACH v_number IN ARRAY v_jobs LOOP
        -- Looked at again under its lock: another run of the queue may have
        -- run it meanwhile, or be running it now.
        SELECT * INTO v_job FROM public.DBA_JOBS
         WHERE JOB = v_number AND coalesce(BROKEN, 'N') <> 'Y' AND NEXT_DATE <= v_now
           FOR UPDATE SKIP LOCKED;
        IF NOT FOUND THEN
            COMMIT;
            CONTINUE;
        END IF;
        v_start := public.erp_sysdate();
        v_clock := clock_timestamp();
        BEGIN
            UPDATE public.DBA_JOBS SET THIS_DATE = v_start WHERE JOB = v_job.JOB;
            PERFORM public.erpdb_run_what(v_job.WHAT);
            v_next := public.erpdb_job_next_date(v_job.INTERVAL);
            IF v_next IS NULL THEN
                DELETE FROM public.DBA_JOBS WHERE JOB = v_job.JOB;
                v_line := format('Job %s ran; no next run, removed', v_job.JOB);
            ELSE
                UPDATE public.DBA_JOBS
                   SET LAST_DATE = v_start, THIS_DATE = NULL, NEXT_DATE = v_next,
                       TOTAL_TIME = coalesce(TOTAL_TIME, 0)
                           + round(extract(epoch FROM clock_timestamp() - v_clock)),
                       FAILURES = 0
                 WHERE JOB = v_job.JOB;
                v_line := format('Job %s ran; next run %s', v_job.JOB,
                                 to_char(v_next, 'DD/MM/YYYY HH24:MI:SS'));
            END IF;
        EXCEPTION WHEN OTHERS THEN
            -- The job's work is undone; its failure is written under the
            -- lock the run still holds.
            v_failures := coalesce(v_job.FAILURES, 0) + 1;
            UPDATE public.DBA_JOBS
               SET THIS_DATE = NULL, FAILURES = v_failures,
                   BROKEN = CASE WHEN v_failures >= 16 THEN 'Y' ELSE 'N' END
             WHERE JOB = v_job.JOB;
            v_line := format('Job %s failed (%s in a row%s): %s', v_job.JOB, v_failures,
                             CASE WHEN v_failures >= 16 THEN ', now broken' ELSE '' END,
                             regexp_replace(SQLERRM, '[\r\n]+', ' ', 'g'));
            p_failed := true;
        END;
        COMMIT;
        p_report := p_report || v_line || E'\n';
    END LOOP;
    IF p_report = '' THEN
        p_report := E'No job due\n';
    END IF;
END;
$$;
