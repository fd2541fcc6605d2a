// A header the fixture's READMEs name.
#pragma once
