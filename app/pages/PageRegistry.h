#pragma once

// Fills the session's page table with every page's window, so the main menu and the log-in
// window open them by name. The program calls it once at start-up, before the menu shows.
void RegisterPages();
