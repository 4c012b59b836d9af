{
  "note": "Our own default values for a first layout; not checked against any published design standard. Lengths in feet.",
  "name": "Terrovan imperial roundabout values",
  "unit-culture": 1,
  "roundel": {
    "inscribed-diameter": 120.0,
    "apron-width": 10.0,
    "island-diameter": 60.0
  },
  "arms": {
    "vertical-transition-radius": 1000.0
  }
}
