// A compact text form of a drawing object's entities, in file order, for comparing whole models.
#pragma once

#include <string>

#include "model/jgdata.h"

namespace kevra::testing {

// One line per entity, in the order of the entity index:
//   L a=ip/lg/ly/col/ltp/wid/attr crv x1,y1,x2,y2
//   C a=.. cx,cy,cr                 A a=.. cx,cy,cr,sa,ea,he,ka
//   T a=.. no cc cn mw,mh,md x1,y1,x2,y2 fo|st
//   P a=.. px,py                    M a=.. px,py,bai,ang cod
//   D a=.. [L ...] [T ...]          B a=.. px,py nam
//   S2/S3/S4 a=.. color points      SC/SE/SO/SG a=.. color cx,cy,cr,he,ka,sa,da fl|ri
// Reals in their shortest round-trip form; strings as UTF-8. Lines are joined with "\n".
std::string DumpEntities(const TJGdata& d);

// The same for one entity of the index.
std::string DumpEntity(const TJGdata& d, int yn, int no);

}  // namespace kevra::testing
