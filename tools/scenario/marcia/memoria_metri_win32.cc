#include "scenario/marcia/memoria_metri.h"

// Large pages on Windows need a privilege an author's account does not have.
void consiglia_pagine_grandi(void*, size_t) noexcept {}
