#pragma once

// The PDF printer writes each job to a new file of the user's documents folder: the program says
// which, in a message, once the job has ended.
void InstallPrintedFileNotice();
void RemovePrintedFileNotice();
