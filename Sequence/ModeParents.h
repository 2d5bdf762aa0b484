#pragma once

#include "Sequence/Free/Parent.h"
#include "Sequence/Story/Parent.h"
#include "Sequence/Tutorial/Parent.h"
