#pragma once

#include <string>

/** Turns every '\' into '/'. */
void normalizePathSeparators(std::string& strPath);

/** Whether the path exists or could be made as a folder. Its parent must exist. */
bool ensureDirExists(const std::string& strPath);

/** Makes the folder and, in it, a folder named after today's date, which it appends to `strPath`. */
bool ensureDatedDir(std::string& strPath);

/** Whether a file was deleted. */
bool removeFile(const std::string& strPath);
