// Amounts of money in words: Vietnamese (`VND`) and English (`USD`).
#pragma once

#include "words/core/usd_words.h"
#include "words/core/vnd_words.h"
