// A faction's technology tree (data asset). Its nodes and queries come with the
// technologies' research rules; the faction only keeps a reference to it so far.
#pragma once

class TechnologyTree {};
