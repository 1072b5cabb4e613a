-- The office's rights on the plant's PostgreSQL database (rc_db).
--
-- Two kinds of account:
--   * the tables' owner: makes the tables, their indexes and the operator
--     functions (veldaro --create-schema --quit, run once by the
--     administrator, and again after an update) and may do anything to them;
--     no office PC keeps its password;
--   * the office PCs' logins, each a member of the group veldaro_office made
--     here: they read and write the orders, loads and master data, only read
--     and append the change log and the ticket register, never read a
--     password hash and change operators only through
--     veldaro_operator_write (which checks an administrator's password).
--
-- Setting up a server, as the server's superuser (postgres):
--   create role veldaro_owner login password '...';
--   create database rc_db owner veldaro_owner;
-- then on one PC with Connection.ini naming veldaro_owner:
--   veldaro --create-schema --quit
-- then this script, as a superuser (or the owner, if it may create roles):
--   psql -h dbserver -U postgres -d rc_db -f scripts/server-roles.sql
-- and a login for each office PC (its Connection.ini names it):
--   create role office1 login password '...' in role veldaro_office;
--
-- The script may run again at any time (after an update's --create-schema
-- made new tables, or to put rights back that someone changed): it sets
-- every right below to what is written here, in one transaction.
-- `psql -v office=NAME` names another group than veldaro_office.

\set ON_ERROR_STOP on
\if :{?office}
\else
  \set office veldaro_office
\endif

-- Tables the office writes in its work.
\set written 'r_suju, cholha, cholha_ident, car_code, customer, r_hyunjang, r_size, cont_carry, yu_suju, yu_cholha'
-- Tables it only reads (kept by the plant's other office software).
\set readonly 'youngup, car_cust, carry, enrol, r_hyun_order, r_mast'
-- History: read and appended, never changed.
\set history 'change_log, ticket_register'
\set functions 'veldaro_operator_head(varchar), veldaro_operator_check(varchar, varchar), veldaro_operator_write(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar)'

begin;

select set_config('veldaro.office', :'office', true) as office_set,
       set_config('veldaro.tables', :'written' || ', ' || :'readonly' || ', ' || :'history' || ', operators', true)
           as tables_set \gset

-- A GRANT by someone who may not give it only warns: refuse before.
do $check$
declare
    missing text;
    not_ours text;
begin
    select string_agg(n, ', ') filter (where to_regclass('public.' || n) is null),
           string_agg(n, ', ') filter (where to_regclass('public.' || n) is not null
               and not pg_has_role((select relowner from pg_class where oid = to_regclass('public.' || n)), 'usage'))
      into missing, not_ours
      from unnest(regexp_split_to_array(current_setting('veldaro.tables'), ',\s*')) n;
    if missing is not null then
        raise exception 'tables missing: % (run veldaro --create-schema --quit as the tables'' owner first)', missing;
    end if;
    if not_ours is not null then
        raise exception '% may not grant on %: run this as the tables'' owner or a superuser', current_user, not_ours;
    end if;
end
$check$;

select format('create role %I nologin', :'office')
 where not exists (select from pg_roles where rolname = :'office') \gexec
select format('alter role %I nologin', rolname) from pg_roles where rolname = :'office' and rolcanlogin \gexec

-- Nobody but the owner makes objects in the schema (a trigger function, a
-- table that hides one of ours); the owner keeps that right.
revoke create on schema public from public;
revoke create on schema public from :"office";
grant usage on schema public to :"office";
select format('grant create on schema public to %I', pg_get_userbyid(relowner))
  from pg_class where oid = 'public.operators'::regclass
   and not has_schema_privilege(relowner, 'public', 'create') \gexec

-- Every right of the group set anew, so that a second run also takes back
-- what was given by hand.  The plant's other software may rely on what
-- PUBLIC has on the shared tables; on the history and the operators
-- nobody but the owner has any right.
revoke all on table :written, :readonly from :"office";
revoke all on table :history, operators from public, :"office";
grant select, insert, update, delete on table :written to :"office";
grant select on table :readonly to :"office";
grant select, insert on table :history to :"office";
-- The operators window and the login list the operators; the hashes stay
-- with the functions.
grant select (name, role, active, made_at, made_by) on table operators to :"office";

-- The functions read the hashes as their owner, the operators table's.
select format('alter function %s owner to %I', p.oid::regprocedure, pg_get_userbyid(c.relowner))
  from pg_proc p, pg_class c
 where p.pronamespace = 'public'::regnamespace
   and p.proname in ('veldaro_operator_head', 'veldaro_operator_check', 'veldaro_operator_write')
   and c.oid = 'public.operators'::regclass and p.proowner <> c.relowner \gexec
alter function veldaro_operator_head(varchar) security definer set search_path = public, pg_temp;
alter function veldaro_operator_check(varchar, varchar) security definer set search_path = public, pg_temp;
alter function veldaro_operator_write(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar)
    security definer set search_path = public, pg_temp;
revoke all on function :functions from public;
grant execute on function :functions to :"office";

-- What the office must not do, checked on the result: a right left by a
-- grant through another role or a revoke that only warned.
do $verify$
declare
    office text := current_setting('veldaro.office');
    wrong text[] := '{}';
    t text;
    p text;
begin
    if has_schema_privilege(office, 'public', 'create') then
        wrong := wrong || 'create on schema public'::text;
    end if;
    foreach t in array array['change_log', 'ticket_register', 'operators'] loop
        foreach p in array array['update', 'delete', 'truncate', 'trigger', 'references'] loop
            if has_table_privilege(office, 'public.' || t, p) then
                wrong := wrong || (p || ' on ' || t);
            end if;
        end loop;
    end loop;
    if has_table_privilege(office, 'public.operators', 'insert') then
        wrong := wrong || 'insert on operators'::text;
    end if;
    if has_column_privilege(office, 'public.operators', 'pw_hash', 'select') then
        wrong := wrong || 'select on operators.pw_hash'::text;
    end if;
    if array_length(wrong, 1) > 0 then
        raise exception '% still has: % (granted to PUBLIC or another of its roles?)', office, array_to_string(wrong, ', ');
    end if;
end
$verify$;

commit;
