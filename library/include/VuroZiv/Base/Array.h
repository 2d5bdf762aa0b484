#pragma once

#include <VuroZiv/Base/Impl/ArrayImpl.h>
