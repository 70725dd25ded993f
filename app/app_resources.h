#pragma once

// Registers the program's own resources (its window descriptions and pictures) with the resource
// table. The program's start-up calls it before any of its windows is made, and again at every
// start-up after the class library's finalisation emptied the table (the tests start the program
// several times in one process).
void RegisterAppResources();
