// Part 0 of the table codec (see TableCodec.h).
#define FORGE_TABLEGEN_PART 0
#include "tools/tablegen/TableCodec.h"

namespace forge::tablegen {

FORGE_TABLEGEN_CODEC_PART(0)

}  // namespace forge::tablegen
