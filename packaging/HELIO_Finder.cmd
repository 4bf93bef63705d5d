@echo off
rem Runs HELIO_Finder in its own folder, then waits for a key, so that a
rem window opened by a double-click stays open until the result is read.
cd /d "%~dp0"
helio_finder.exe
echo.
pause
