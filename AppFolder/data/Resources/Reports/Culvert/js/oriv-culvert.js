// Fills the culvert report's tables and draws its water surface. The
// program writes the data below; each table row holds two name/value pairs.
var datasetCulvert = [@dataset-culvert@];
var dataCalculation = [@data-calculation@];
var datasetEmbankment = [@dataset-embankment@];
var waterSurfaceProfile = [@water-surface-profile@];
var waterSurfaceProfileUnit = @water-surface-profile_unit@;

function fillTable(id, rows) {
  var table = document.getElementById(id);
  rows.forEach(function (row) {
    var tr = document.createElement("tr");
    row.forEach(function (cell) {
      var td = document.createElement("td");
      td.textContent = cell; // text, never markup
      tr.appendChild(td);
    });
    table.appendChild(tr);
  });
}

function drawProfile(points) {
  var canvas = document.getElementById("profile");
  if (!canvas.getContext || points.length < 2) return;
  var g = canvas.getContext("2d");
  var xs = points.map(function (p) { return parseFloat(p.x); });
  var ys = points.map(function (p) { return p.y || 0; });
  var xMax = Math.max.apply(null, xs) || 1, yMax = Math.max.apply(null, ys) || 1;
  g.strokeStyle = "#1f6fb2";
  g.lineWidth = 2;
  g.beginPath();
  points.forEach(function (p, i) {
    var x = 20 + (xs[i] / xMax) * (canvas.width - 40);
    var y = canvas.height - 20 - (ys[i] / yMax) * (canvas.height - 40);
    if (i === 0) g.moveTo(x, y); else g.lineTo(x, y);
  });
  g.stroke();
  g.fillStyle = "#222";
  g.fillText("distance (" + waterSurfaceProfileUnit + ")", canvas.width / 2 - 30, canvas.height - 4);
}

fillTable("culvert", datasetCulvert);
fillTable("calculation", dataCalculation);
fillTable("embankment", datasetEmbankment);
drawProfile(waterSurfaceProfile);
