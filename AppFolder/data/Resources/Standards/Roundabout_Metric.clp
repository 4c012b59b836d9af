{
  "note": "Our own default values for a first layout; not checked against any published design standard. Lengths in metres.",
  "name": "Terrovan metric roundabout values",
  "unit-culture": 0,
  "roundel": {
    "inscribed-diameter": 36.0,
    "apron-width": 3.0,
    "island-diameter": 18.0
  },
  "arms": {
    "vertical-transition-radius": 300.0
  }
}
