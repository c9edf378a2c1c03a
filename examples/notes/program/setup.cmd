@ECHO OFF
REM The installer runs this after everything else is in place.
ECHO Example Notes is ready.
