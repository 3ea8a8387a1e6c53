// Part 1 of the table codec (see TableCodec.h).
#define FORGE_TABLEGEN_PART 1
#include "tools/tablegen/TableCodec.h"

namespace forge::tablegen {

FORGE_TABLEGEN_CODEC_PART(1)

}  // namespace forge::tablegen
