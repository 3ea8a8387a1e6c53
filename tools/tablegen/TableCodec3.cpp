// Part 3 of the table codec (see TableCodec.h).
#define FORGE_TABLEGEN_PART 3
#include "tools/tablegen/TableCodec.h"

namespace forge::tablegen {

FORGE_TABLEGEN_CODEC_PART(3)

}  // namespace forge::tablegen
