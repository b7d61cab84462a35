// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A module file is read before the loader maps it. The loader maps each segment at the length its
// program header gives; a file cut shorter than that maps pages past its end, and the first touch
// of one kills the process (SIGBUS) before any error can be returned. So the ELF header and every
// program and section header are compared with the file's real size first.
#include <string>

// Empty when the file at path is a whole ELF shared object of this program's kind; else the
// reason, in words for the user.
std::string ModuleFileDefect(const std::string& path);
