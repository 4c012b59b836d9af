{
  "note": "Our own typical values for a first layout of storage features and site hydrology; not checked against any published design standard. Each slot holds its value with its unit.",
  "unit-culture": 1,
  "Bioretention": [
    {
      "slot": 21,
      "value": 1.5,
      "unit": "in"
    },
    {
      "slot": 22,
      "value": 0.9,
      "unit": ""
    },
    {
      "slot": 23,
      "value": 0.5,
      "unit": "ft"
    },
    {
      "slot": 24,
      "value": 2.0,
      "unit": "ft"
    },
    {
      "slot": 25,
      "value": 0.25,
      "unit": ""
    },
    {
      "slot": 26,
      "value": 2.0,
      "unit": "ft"
    },
    {
      "slot": 27,
      "value": 0.4,
      "unit": ""
    }
  ]
}
