"""End-to-end tests: the built helio_finder run as a user runs it, through
pipes, files, a pseudo-terminal, a tmux pane and a fault matrix.

Run as `python3 -m e2e` from tests/ (see __main__.py)."""
