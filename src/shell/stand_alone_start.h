#pragma once
// What a scene started on its own (a developer start, `--scene Home` or `--scene Play`) does in
// place of the title: the master tables loaded, the save read or a first-run player made and
// saved, the sounds loaded, the stored settings read (or their defaults) with their volumes and
// text language applied.
void PrepareStandAloneStart();
