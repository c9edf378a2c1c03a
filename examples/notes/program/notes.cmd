@ECHO OFF
REM Adds a word to notes.txt in the current directory.
ECHO %1 >> notes.txt
